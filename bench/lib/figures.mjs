// One line of figures for a series of timings in milliseconds, the same columns in every
// benchmark so their outputs read alike.
export function printSummary(name, samples, width = 40) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((sum, v) => sum + v, 0) / sorted.length;
  const ms = (v) => v.toFixed(1).padStart(7);
  console.log(
    `${name.padEnd(width)} n=${String(sorted.length).padStart(3)}  min ${ms(sorted[0])}  median ${ms(at(0.5))}  mean ${ms(mean)}  p95 ${ms(at(0.95))}  max ${ms(sorted.at(-1))}  ms`,
  );
}
