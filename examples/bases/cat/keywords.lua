-- Adds up the weights of the keywords in a page's text.
function register() return "text/x-keywords", "analyser", "score_text" end

local parser -- keeps its place from one chunk to the next

function score_text(clear, data, storages, substitutions, cats, level, asap, phase)
  if clear then
    parser = nil
    return
  end

  local function on_text(text)
    text = icu.utf8.lower(qel_engine.decode_html_entities(text))
    for _, hit in ipairs(qel_engine.match_keyword(storages, text, #text) or {}) do
      qel_engine.add_cats_data(cats, hit.cat, hit.weight, 1, _G["qel_engine::QEL_REASON_HEURISTIC"])
    end
  end

  parser = parser or qel_engine.create_html_parser()
  parser:parse(data, { on_text = on_text }, nil, phase == _G["qel_engine::CHUNK_LAST"])
  return { offset = #data, is_work_done = false }
end
