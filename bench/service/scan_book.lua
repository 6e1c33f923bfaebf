-- POST scan-book cycling through copy barcodes (INV-…) and title barcodes (BK-…).
local n = 0
request = function()
  n = n + 1
  local code
  if n % 2 == 0 then
    code = string.format("INV-%06d", n % 1000 + 1)
  else
    code = string.format("BK-%05d", n % 400 + 1)
  end
  local body = string.format('{"qr_content":"%s","barcode":"%s","book_identifier":"%s","code":"%s"}', code, code, code, code)
  return wrk.format("POST", "/api/modules/perpustakaan/qr/scan-book", nil, body)
end
