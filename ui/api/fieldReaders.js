// How an answer's fields are read, whatever the service left out: a text is "" and a figure 0
// when absent, so the views never meet undefined or null.
export const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
export const text = (value) => (value === undefined || value === null ? '' : String(value));
export const count = (value) => Number(value) || 0;
