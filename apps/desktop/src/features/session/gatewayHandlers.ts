// Account and service-wide events: a changed account, updates, announcements, a terminated session.

import type { GatewayHandlerTable } from '../../gateway/dispatch';
import { terminationText } from './terminationText';

export { SESSION_TERMINATED_TEXT } from './terminationText';

export const sessionGatewayHandlers: GatewayHandlerTable = {
  'user.updated': async (_e, ctx) => {
    let kept: boolean;
    try {
      kept = ctx.state().refreshUser(await ctx.api.getMe());
    } catch {
      return;
    }
    // The account that changed is no longer the one signed in: nothing of it is shown or said.
    if (kept) ctx.state().showToast('success', 'Hesap yetkilerin canlı olarak güncellendi!');
  },

  'system.update_available': (e, ctx) => {
    if (e.download_url) void ctx.stageUpdate(e.latest_version, e.download_url, e.announcement ?? '').catch(() => undefined);
    ctx.state().setNotice({
      id: `upd-${ctx.now()}`,
      title: `🚀 Tomiza v${e.latest_version ?? ''} Güncellemesi Yayınlandı!`,
      body: e.announcement || 'Yeni sürüm arka planda hazırlanıyor.',
    });
  },

  'system.announcement': (e, ctx) => {
    ctx.tones.playMessage();
    ctx.state().setNotice({ id: `sys-${ctx.now()}`, title: e.title ?? '', body: e.message ?? '' });
    ctx.notify(`Tomiza Duyuru — ${e.title ?? ''}`, e.message ?? '');
  },

  'session.terminated': (e, ctx) => {
    ctx.endTerminatedSession();
    ctx.state().showToast('error', terminationText(e.reason));
  },
};
