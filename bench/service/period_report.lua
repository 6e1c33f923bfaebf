-- GET the reports tab's report for this semester, of the whole school or, with
-- KAWIRA_BENCH_SEARCH set, of that class.
local class_name = os.getenv("KAWIRA_BENCH_SEARCH") or ""
local target = "/api/modules/perpustakaan/reports?period=this_semester"
if class_name ~= "" then target = target .. "&class_name=" .. class_name end
request = function()
  return wrk.format("GET", target)
end
