-- A loan and its return: each answered loan is returned by a later request
-- of the same thread, so quotas and copies stay available. Members and
-- titles of the demo school (ids 1-180, 1-400) or of the large school
-- (ids 181-5180, 401-100400).
local large = os.getenv("KAWIRA_BENCH_SIZE") == "large"
local pending = {}
local n = 0
local tid = 0
setup = function(thread)
  thread:set("tid", tid)
  tid = tid + 1
end
request = function()
  local loan = table.remove(pending)
  if loan then
    return wrk.format("POST", "/api/modules/perpustakaan/loans/" .. loan .. "/return", nil,
      '{"return_date":"' .. os.date("!%Y-%m-%d") .. '","pay_now":true}')
  end
  n = n + 1
  local member, book
  if large then
    member = (n * 7 + tid * 31) % 5000 + 181
    book = (n * 7919 + tid * 101) % 100000 + 401
  else
    member = (n * 7 + tid * 31) % 180 + 1
    book = (n * 13 + tid * 101) % 400 + 1
  end
  return wrk.format("POST", "/api/modules/perpustakaan/loans", nil,
    string.format('{"borrower_type":"","borrower_id":%d,"book_id":%d,"loan_date":"%s","loan_days":7}', member, book, os.date("!%Y-%m-%d")))
end
response = function(status, headers, body)
  if status == 201 then
    local id = body:match('"id":(%d+),"is_overdue"')
    if id then table.insert(pending, id) end
  end
end
