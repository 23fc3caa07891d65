-- Wants the pages of one site, which it tells by the URL alone.
function register() return "text/x-sn-main", "detector", "choose" end

function choose(url, data, kind)
  return url:find("://blog.example/", 1, true) and "text/x-replace" or ""
end
