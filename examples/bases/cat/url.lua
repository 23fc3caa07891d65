-- Scores a URL by the URL base.
function register() return "text/x-cat-env-analyser", "analyser", "score_url" end

function score_url(clear, url, storages, cats)
  if clear then return end
  for _, hit in ipairs(qel_engine.match_url(storages, url, #url) or {}) do
    if hit.cat ~= 0 then -- 0 stands for the white list
      qel_engine.set_cats_data(cats, hit.cat, hit.weight, 1, _G["qel_engine::QEL_REASON_BASES"])
    end
  end
  return { offset = 0, is_work_done = true }
end
