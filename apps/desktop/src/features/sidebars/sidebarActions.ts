// The home sidebar's own action: the saved notes, opened like any conversation.

import { serviceEndpoints } from '../../api/endpoints';
import type { ShellNavigationControl } from '../../store';

export async function openSavedMessages(nav: ShellNavigationControl): Promise<void> {
  try {
    const saved = await serviceEndpoints.openSavedMessages();
    await nav.refreshLists();
    await nav.openConversation(saved.id, saved.title);
  } catch {
    // Nothing to open; the list stays as it was.
  }
}
