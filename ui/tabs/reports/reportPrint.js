// Paper for the report: while it prints, an A4 page rule and a rule that leaves only the
// report's printout in the document are in force; afterwards they are gone again, so other
// prints (the spine labels) keep their own page.
const STYLE_ID = 'report-print-page';

export const PRINTOUT_CLASS = 'report-printout';

/** The paper of the @page rule below, for a printer that is told the paper. */
export const REPORT_PAPER = Object.freeze({
  widthMm: 210,
  heightMm: 297,
  marginsMm: { top: 12, right: 12, bottom: 12, left: 12 },
});

const pageRules = `
@page { size: A4 portrait; margin: 12mm; }
@media print {
  html, body { height: auto !important; overflow: visible !important; background: #fff !important; }
  body > :not(.${PRINTOUT_CLASS}) { display: none !important; }
}`;

/** Puts the report's page rules in force (once, however often it is called). */
export function applyReportPage(doc = document) {
  if (doc.getElementById(STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = STYLE_ID;
  style.textContent = pageRules;
  doc.head.append(style);
}

/** Takes the report's page rules away. */
export function removeReportPage(doc = document) {
  doc.getElementById(STYLE_ID)?.remove();
}
