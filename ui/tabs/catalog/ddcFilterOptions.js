// The DDC main classes the catalogue can be narrowed to: value sent, text shown.
export const ddcFilterOptions = Object.freeze([
  { value: '', text: 'Semua Klasifikasi DDC' },
  { value: '000', text: '000 Karya Umum / Komputer' },
  { value: '100', text: '100 Filsafat & Psikologi' },
  { value: '200', text: '200 Agama' },
  { value: '300', text: '300 Ilmu Sosial' },
  { value: '400', text: '400 Bahasa' },
  { value: '500', text: '500 Sains & Matematika' },
  { value: '600', text: '600 Teknologi & Terapan' },
  { value: '700', text: '700 Kesenian & Olahraga' },
  { value: '800', text: '800 Kesusastraan' },
  { value: '900', text: '900 Sejarah & Geografi' },
]);
