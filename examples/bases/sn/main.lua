-- Wants one site's inbox and nothing else.
function register() return "text/x-sn-main", "detector", "choose" end

function choose(url, data, kind)
  return url:find("mail.example/inbox", 1, true) and "text/x-mail-list" or ""
end
