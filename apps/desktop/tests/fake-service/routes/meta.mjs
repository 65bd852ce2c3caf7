// @ts-check
import { notFound } from '../errors.mjs';
import { conversationSummary, messageRecord, nowIso, userRecord } from '../state.mjs';

export const SERVICE_NAME = 'tomiza-fake-service';
export const SERVICE_VERSION = '0.3.0';

const KVKK_DOCUMENTS = {
  data_controller: 'Tomiza İletişim Teknolojileri A.Ş.',
  privacy_notice_summary_tr:
    'Hesabını oluşturmak ve hizmeti sunmak için ad, kullanıcı adı, e-posta ve isteğe bağlı telefon bilgin 6698 sayılı KVKK kapsamında işlenir. Verilerini dilediğin an indirebilir, hesabını kalıcı olarak silebilirsin.',
  version: '2024-01',
};

/** Health, update manifests, legal texts and the personal data export. @param {import('../router.mjs').Router} r */
export function registerMetaRoutes(r) {
  r.get('/healthz', () => ({ status: 'ok', service: SERVICE_NAME, version: SERVICE_VERSION }), { public: true });

  r.get('/api/v1/meta/update-manifest', (ctx) => {
    if (!ctx.state.updateManifest) throw notFound('Güncelleme bilgisi yok.');
    return ctx.state.updateManifest;
  }, { public: true });

  // The product's static download site, for tests that point "tomiza_pages_manifest_url" here.
  r.get('/tomiza-manifest.json', (ctx) => {
    if (!ctx.state.staticManifest) throw notFound('Manifest yok.');
    return ctx.state.staticManifest;
  }, { public: true });

  r.get('/api/v1/kvkk/documents', () => KVKK_DOCUMENTS, { public: true });

  r.get('/api/v1/privacy/export', (ctx) => {
    const { state, user } = ctx;
    const conversations = [...state.conversations.values()].filter((c) => c.server_id === null && c.member_ids.includes(user.id));
    return {
      exported_at: nowIso(),
      user: userRecord(user),
      privacy: user.privacy,
      linked_accounts: user.linked_accounts,
      friends: [...state.friendships.values()]
        .filter((f) => f.requester_id === user.id || f.addressee_id === user.id)
        .map((f) => ({ id: f.id, status: f.status, peer_id: f.requester_id === user.id ? f.addressee_id : f.requester_id })),
      conversations: conversations.map((c) => conversationSummary(state, c, user.id)),
      messages: [...state.messages.values()].filter((m) => m.sender_id === user.id).map((m) => messageRecord(state, m, user.id)),
      sessions: ctx.tokens.liveSessions(user.id).map((/** @type {any} */ s) => ({ id: s.id, device_name: s.device_name, created_at: s.created_at })),
    };
  });
}
