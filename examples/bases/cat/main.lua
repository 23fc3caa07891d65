-- Chooses the script for a page. Here one script serves them all.
function register() return "text/x-sn-main", "detector", "choose" end

function choose(url, data, kind)
  return "text/x-keywords"
end
