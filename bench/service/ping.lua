-- POST ping with the school's code and API token: the cheapest route that
-- checks credentials, the floor the other figures are compared with.
local body = string.format('{"school_identifier":"%s","api_token":"%s"}',
  os.getenv("KAWIRA_BENCH_SCHOOL_CODE"), os.getenv("KAWIRA_BENCH_API_TOKEN"))
request = function()
  return wrk.format("POST", "/api/perpustakaan/desktop/ping", nil, body)
end
