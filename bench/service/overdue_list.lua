-- GET a page of the overdue list (longest overdue first), the first pages most often.
local n = 0
request = function()
  n = n + 1
  local page = n % 4 == 0 and (n % 20) + 1 or 1
  return wrk.format("GET", "/api/modules/perpustakaan/loans?status=overdue&per_page=15&page=" .. page)
end
