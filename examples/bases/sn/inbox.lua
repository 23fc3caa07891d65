-- Reports each entry of the inbox as a message with a subject.
function register() return "text/x-mail-list", "analyser", "find_messages" end

function find_messages(data, items, clear)
  if clear then return end
  local count, consumed = 0, 0
  for at, subject, after in data:gmatch("<li>()([^<]*)</li>()") do
    count, consumed = count + 1, after - 1
    -- Lua counts from 1, the library from 0.
    qel_engine.set_data(items, count, _G["qel_engine::PT_SN_MESSAGE_SUBJECT"], 1, subject, at - 1)
  end

  -- What is not consumed comes again with the next chunk, so an entry may be split anywhere.
  local done = data:find("</ul>", consumed + 1, true) ~= nil
  return { offset = done and #data or consumed, is_work_done = done }
end
