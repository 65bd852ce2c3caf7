// Account and service-wide events: a changed account, updates, announcements, a terminated session.

import { playMessageTone, type DispatchContext, type GatewayHandlerTable } from '../../gateway/dispatch';
import { coalesced } from '../../lib/singleFlight';
import { terminationText } from './terminationText';

export { SESSION_TERMINATED_TEXT } from './terminationText';

// A burst of account changes asks for the record once more after the running request, not once per
// change; one refresher per context keeps two accounts apart.
const recordRefreshers = new WeakMap<DispatchContext, () => Promise<void>>();
function refreshOwnRecord(ctx: DispatchContext): Promise<void> {
  let refresh = recordRefreshers.get(ctx);
  if (!refresh) {
    refresh = coalesced(async () => {
      // The account that changed is no longer the one signed in: nothing of it is shown or said.
      if (ctx.state().refreshUser(await ctx.api.getMe())) ctx.state().showToast('success', 'Hesap yetkilerin canlı olarak güncellendi!');
    });
    recordRefreshers.set(ctx, refresh);
  }
  return refresh();
}

export const sessionGatewayHandlers: GatewayHandlerTable = {
  'user.updated': (_e, ctx) => refreshOwnRecord(ctx),

  'system.update_available': (e, ctx) => {
    if (e.download_url) void ctx.stageUpdate(e.latest_version, e.download_url, e.announcement ?? '').catch(() => undefined);
    ctx.state().setNotice({
      id: `upd-${ctx.now()}`,
      title: `🚀 Tomiza v${e.latest_version ?? ''} Güncellemesi Yayınlandı!`,
      body: e.announcement || 'Yeni sürüm arka planda hazırlanıyor.',
    });
  },

  'system.announcement': (e, ctx) => {
    playMessageTone(ctx);
    ctx.state().setNotice({ id: `sys-${ctx.now()}`, title: e.title ?? '', body: e.message ?? '' });
    ctx.notify(`Tomiza Duyuru — ${e.title ?? ''}`, e.message ?? '');
  },

  'session.terminated': (e, ctx) => {
    ctx.endTerminatedSession();
    ctx.state().showToast('error', terminationText(e.reason));
  },
};
