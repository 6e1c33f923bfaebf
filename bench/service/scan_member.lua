-- POST scan-member with the codes the desk sends, cycling through the demo's
-- pupils (NIS 2425001-2425150) and staff member codes (PEG-0001-0030).
local n = 0
request = function()
  n = n + 1
  local code
  if n % 6 == 0 then
    code = string.format("PEG-%04d", n % 30 + 1)
  else
    code = string.format("2425%03d", n % 150 + 1)
  end
  local body = string.format(
    '{"qr_content":"%s","qr_code":"%s","member_identifier":"%s","identifier":"%s","code":"%s","nis":"%s","nisn":"%s","nip":"%s"}',
    code, code, code, code, code, code, code, code)
  return wrk.format("POST", "/api/modules/perpustakaan/qr/scan-member", nil, body)
end
