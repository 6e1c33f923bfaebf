// What the desk assumes while the service's policy names no quota or loan duration.
export const deskDefaults = Object.freeze({ borrowQuota: 3, loanDays: 7 });
