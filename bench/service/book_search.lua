-- GET one catalogue page (15 rows) for a search word, as the catalogue tab asks.
local words = { "sejarah", "matematika", "laskar", "bahasa", "islam", "fisika", "813", "978-602", "gramedia", "santoso" }
local n = 0
request = function()
  n = n + 1
  local path = string.format("/api/modules/perpustakaan/books?page=1&per_page=15&search=%s", words[n % #words + 1])
  return wrk.format("GET", path)
end
