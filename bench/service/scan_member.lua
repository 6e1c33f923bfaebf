-- POST scan-member with the codes the desk sends. Demo school: its pupils
-- (NIS 2425001-2425150) and staff member codes (PEG-0001-0030); large school:
-- pupils (NIS 2600001-2604688) and staff (PEG-B00001-PEG-B00312).
local large = os.getenv("KAWIRA_BENCH_SIZE") == "large"
local n = 0
request = function()
  n = n + 1
  local code
  if large then
    if n % 6 == 0 then
      code = string.format("PEG-B%05d", (n * 7) % 312 + 1)
    else
      code = string.format("26%05d", (n * 37) % 4688 + 1)
    end
  elseif n % 6 == 0 then
    code = string.format("PEG-%04d", n % 30 + 1)
  else
    code = string.format("2425%03d", n % 150 + 1)
  end
  local body = string.format(
    '{"qr_content":"%s","qr_code":"%s","member_identifier":"%s","identifier":"%s","code":"%s","nis":"%s","nisn":"%s","nip":"%s"}',
    code, code, code, code, code, code, code, code)
  return wrk.format("POST", "/api/modules/perpustakaan/qr/scan-member", nil, body)
end
