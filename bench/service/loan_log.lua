-- GET the reports tab's log: the latest 50 loans, as the tab asks after the dashboard.
request = function()
  return wrk.format("GET", "/api/modules/perpustakaan/loans?per_page=50")
end
