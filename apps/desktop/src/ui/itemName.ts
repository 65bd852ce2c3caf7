// A button repeated on every item of a list ("Katıl", "Kuşan", "Reddet") must still say which item it
// acts on, or a screen reader reads the same word down the whole list. Its name keeps the words it
// shows first, so speech input still reaches it by what is on screen, and adds the item after them.

/** The accessible name of a list item's button: its visible words, then the item it acts on (alone when it shows none). */
export function itemName(visible: string, item: string | null | undefined): string {
  const shown = visible.trim();
  const what = item?.trim();
  if (!what) return shown;
  return shown ? `${shown}: ${what}` : what;
}
