/** The export's file name carries today's date in UTC, as the ISO form of now begins. */
export function kvkkExportFileName(now: Date): string {
  return `tomiza-verilerim-${now.toISOString().slice(0, 10)}.json`;
}
