-- GET one catalogue page (15 rows) for a search text, as the catalogue tab
-- asks. KAWIRA_BENCH_SEARCH names one text; without it the script cycles
-- through a mix of words, call numbers and ISBN parts.
local fixed = os.getenv("KAWIRA_BENCH_SEARCH")
local words = { "sejarah", "matematika", "laskar", "bahasa", "islam", "fisika", "813", "978-602", "gramedia", "santoso" }
local n = 0
request = function()
  n = n + 1
  local word = fixed ~= nil and fixed ~= "" and fixed or words[n % #words + 1]
  local path = string.format("/api/modules/perpustakaan/books?page=1&per_page=15&search=%s", word)
  return wrk.format("GET", path)
end
