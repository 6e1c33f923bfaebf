// The window events of the office frame, in the order the app names them; specs and browser
// flows check the frame against this one list.
export const frameEvents = Object.freeze([
  'kawira:refresh_data',
  'kawira:open_return',
  'kawira:add_book',
  'kawira:import_books',
  'kawira:export_books',
  'kawira:print_report',
  'kawira:generate_ddc',
]);
