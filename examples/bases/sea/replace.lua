-- Replaces a word, wherever the page is cut into chunks.
function register() return "text/x-replace", "analyser", "replace" end

local word, replacement = "chess", "draughts"

function replace(clear, data, storages, substitutions)
  if clear then return end
  local done = 0
  while true do
    local first, last = data:find(word, done + 1, true)
    if not first then break end
    -- The library counts from 0, Lua from 1.
    qel_engine.set_subst_info(substitutions, replacement, first - 1, #word)
    done = last
  end
  -- The last bytes may begin the word, so they come again with the next chunk.
  return { offset = math.max(done, #data - #word + 1), is_work_done = false }
end
