-- GET one page of the member list for a search text (a surname, a class, a
-- NIS prefix), as the members tab asks.
local words = { "santoso", "VIII%20B", "2600", "wijaya", "guru", "rina" }
local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", "/api/modules/perpustakaan/members?page=1&per_page=15&search=" .. words[n % #words + 1])
end
