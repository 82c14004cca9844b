export const he = {};
