// The sidebar's own actions: saved notes, the server invite and new channels. Each keeps
// the server it was started for, so a late answer never lands in another server.

import { buildShareLink } from '../api/client';
import { serviceEndpoints } from '../api/endpoints';
import type { ChannelKind, RecordId } from '../api/records';
import { copyText } from '../lib/copyText';
import { clientStore } from '../store';
import type { ShellNavigationControl } from './shellNavigation';

const store = () => clientStore.getState();

export async function openSavedMessages(nav: ShellNavigationControl): Promise<void> {
  try {
    const saved = await serviceEndpoints.openSavedMessages();
    await nav.refreshLists();
    await nav.openConversation(saved.id, saved.title);
  } catch {
    // Nothing to open; the list stays as it was.
  }
}

/** The copy of a link reports success only when the clipboard took it; otherwise the link is shown. */
export async function copyLink(link: string, successText: string, copy = copyText): Promise<boolean> {
  if (await copy(link)) {
    store().showToast('success', successText);
    return true;
  }
  store().showToast('error', `Bağlantı panoya kopyalanamadı. Elle kopyala: ${link}`);
  return false;
}

export async function copyServerInvite(serverId: RecordId, copy = copyText): Promise<void> {
  let code: string;
  try {
    code = (await serviceEndpoints.createInvite(serverId)).code;
  } catch {
    store().showToast('error', 'Davet bağlantısı oluşturulamadı.');
    return;
  }
  await copyLink(buildShareLink({ invite: code }), `🔗 Sunucu davet linki kopyalandı! (Kod: ${code})`, copy);
}

/** Answers whether the channel was made, so the form empties only then. */
export async function createChannel(serverId: RecordId, name: string, kind: ChannelKind): Promise<boolean> {
  const trimmed = name.trim();
  if (!trimmed) return false;
  try {
    await serviceEndpoints.createChannel(serverId, trimmed, kind);
  } catch (error) {
    store().showFailure(error, 'Kanal oluşturulamadı.');
    return false;
  }
  try {
    const detail = await serviceEndpoints.getServerDetail(serverId);
    // The user may have opened another server meanwhile; its detail must not be replaced.
    if (store().activeServerId === serverId) store().setActiveServerDetail(detail);
  } catch {
    // The channel exists; it shows with the next refresh of the server.
  }
  return true;
}
