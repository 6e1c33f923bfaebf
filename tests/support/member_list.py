#!/usr/bin/python3
"""Writes a school's member list for the import tests and benchmark.

pupils: the national student list's layout (.xlsx): title rows, a two-row
heading with merged cells (the parents' data grouped under one heading),
then one pupil a row. "--gone/--changed/--new" write next year's list of the
same school: the first pupils gone, the next ones in another class, new
pupils after the last. Pupil i is the same person in every list.

staff: a school's own staff list (.csv), staff with a NIP or, for those
without one, a NIK.
"""
import argparse
import csv

FIRST = ["Adi", "Bunga", "Citra", "Dewi", "Eko", "Fajar", "Gilang", "Hana", "Intan", "Joko", "Kartika", "Lestari",
         "Made", "Nanda", "Oki", "Putri", "Rizky", "Sari", "Teguh", "Utami", "Wahyu", "Yogi", "Zahra"]
LAST = ["Pratama", "Saputra", "Wijaya", "Lestari", "Hidayat", "Nugroho", "Santoso", "Kurniawan", "Permata",
        "Siregar", "Harahap", "Simanjuntak", "Wibowo", "Anggraini", "Rahmawati", "Setiawan", "Gunawan"]
HEADINGS = ["No", "Nama", "NIPD", "JK", "NISN", "Tempat Lahir", "Tanggal Lahir", "NIK", "Agama", "Alamat",
            "Kelurahan", "Kecamatan", "HP", "E-Mail"]
PARENT = ["Nama", "Tahun Lahir", "NIK"]


def pupil_name(i):
    return f"{FIRST[i % len(FIRST)]} {LAST[(i // len(FIRST)) % len(LAST)]} {i + 1}"


def pupil_nisn(i):
    return f"0{100000000 + i:09d}"


def pupil_class(i, changed=False):
    grade = 7 + i % 3 + (1 if changed else 0)
    return f"{grade}{'ABCDEF'[(i // 3) % 6]}"


def pupil_row(i, changed):
    return [None, pupil_name(i), 2400 + i, "L" if i % 2 == 0 else "P", pupil_nisn(i), "Bandung",
            f"2012-{1 + i % 12:02d}-{1 + i % 28:02d}", f"3273{i:012d}", "Islam", f"Jl. Melati No. {i % 90 + 1}",
            "Sukajadi", "Sukasari", f"08123{i:06d}", f"siswa{i + 1}@contoh.sch.id" if i % 10 == 0 else "",
            f"Ayah {pupil_name(i)}", 1980 + i % 15, f"3273{900000000000 + i:012d}",
            f"Ibu {pupil_name(i)}", 1982 + i % 15, f"3273{800000000000 + i:012d}", pupil_class(i, changed)]


def write_pupils(args):
    from openpyxl import Workbook
    book = Workbook()
    sheet = book.active
    sheet.title = "Daftar Peserta Didik"
    sheet.append(["Daftar Peserta Didik"])
    sheet.append([args.school])
    sheet.append(["Kecamatan Sukasari, Kota Bandung, Provinsi Jawa Barat"])
    sheet.append(["Tanggal Unduh: 2027-01-03 08:00:00", None, None, "Pengunduh: operator@contoh.sch.id"])
    first_parent = len(HEADINGS) + 1
    sheet.append(HEADINGS + ["Data Ayah", None, None, "Data Ibu", None, None, "Rombel Saat Ini"])
    sheet.append([None] * len(HEADINGS) + PARENT + PARENT + [None])
    for column in range(1, len(HEADINGS) + 1):
        sheet.merge_cells(start_row=5, start_column=column, end_row=6, end_column=column)
    sheet.merge_cells(start_row=5, start_column=first_parent, end_row=5, end_column=first_parent + 2)
    sheet.merge_cells(start_row=5, start_column=first_parent + 3, end_row=5, end_column=first_parent + 5)
    rombel = first_parent + 6
    sheet.merge_cells(start_row=5, start_column=rombel, end_row=6, end_column=rombel)

    pupils = list(range(args.gone, args.count)) + list(range(args.count, args.count + args.new))
    changed = set(range(args.gone, args.gone + args.changed))
    for number, i in enumerate(pupils, start=1):
        row = pupil_row(i, i in changed)
        row[0] = number
        sheet.append(row)
    data_row = lambda k: 6 + k  # the k-th pupil's row, from 1
    if args.formula_at:
        sheet.cell(row=data_row(args.formula_at), column=2).value = '=UPPER("budi")'
    if args.merge_at:
        sheet.merge_cells(start_row=data_row(args.merge_at), start_column=2, end_row=data_row(args.merge_at) + 1,
                          end_column=2)
    if args.repeat_nisn_at:
        sheet.cell(row=data_row(args.repeat_nisn_at), column=5).value = pupil_nisn(pupils[0])
    book.save(args.out)


def write_staff(args):
    with open(args.out, "w", newline="", encoding="utf-8") as out:
        rows = csv.writer(out)
        rows.writerow(["Nama", "NIP", "NIK", "JK", "Jabatan", "E-mail"])
        for j in range(args.count):
            nip = f"{1970 + j % 30}0101" f"20{5 + j % 15:02d}01" f"{1 + j % 2}{j:03d}"
            rows.writerow([f"{FIRST[j % len(FIRST)]} {LAST[j % len(LAST)]}, S.Pd.", "" if j % 5 == 4 else nip,
                           f"3273{700000000000 + j:012d}", "L" if j % 2 == 0 else "P",
                           "Guru" if j % 3 else "Tenaga Administrasi", f"pegawai{j + 1}@contoh.sch.id"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["pupils", "staff"])
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--school", default="SMP Negeri 9 Baru")
    parser.add_argument("--gone", type=int, default=0)
    parser.add_argument("--changed", type=int, default=0)
    parser.add_argument("--new", type=int, default=0)
    parser.add_argument("--formula-at", type=int, default=0)
    parser.add_argument("--merge-at", type=int, default=0)
    parser.add_argument("--repeat-nisn-at", type=int, default=0)
    args = parser.parse_args()
    write_pupils(args) if args.kind == "pupils" else write_staff(args)


if __name__ == "__main__":
    main()
