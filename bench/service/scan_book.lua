-- POST scan-book cycling through copy barcodes (INV-…) and title barcodes
-- (BK-…): the demo school's 1000 copies and 400 titles, or the large school's
-- copies INV-002000-INV-250000 and titles BK-00401-BK-100400.
local large = os.getenv("KAWIRA_BENCH_SIZE") == "large"
local n = 0
request = function()
  n = n + 1
  local code
  if n % 2 == 0 then
    code = large and string.format("INV-%06d", (n * 7919) % 248000 + 2000) or string.format("INV-%06d", n % 1000 + 1)
  else
    code = large and string.format("BK-%05d", (n * 104729) % 100000 + 401) or string.format("BK-%05d", n % 400 + 1)
  end
  local body = string.format('{"qr_content":"%s","barcode":"%s","book_identifier":"%s","code":"%s"}', code, code, code, code)
  return wrk.format("POST", "/api/modules/perpustakaan/qr/scan-book", nil, body)
end
