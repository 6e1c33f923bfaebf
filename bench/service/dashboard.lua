-- GET the reports tab's figures and series.
request = function()
  return wrk.format("GET", "/api/modules/perpustakaan/dashboard")
end
