-- GET one page of the member list for a search text, as the members tab
-- asks. KAWIRA_BENCH_SEARCH names one text; without it the script cycles
-- through a surname, a class, a NIS prefix and others.
local fixed = os.getenv("KAWIRA_BENCH_SEARCH")
local words = { "santoso", "VIII%20B", "2600", "wijaya", "guru", "rina" }
local n = 0
request = function()
  n = n + 1
  local word = fixed ~= nil and fixed ~= "" and fixed or words[n % #words + 1]
  return wrk.format("GET", "/api/modules/perpustakaan/members?page=1&per_page=15&search=" .. word)
end
