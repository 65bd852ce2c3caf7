// What the user reads when the service ends their session. The service names its reason with a
// code; a code is never shown as it is, since it means nothing to the user.

export const SESSION_TERMINATED_TEXT = 'Oturumunuz yönetici tarafından sonlandırıldı.';

/** For a code this client does not know yet. */
export const SESSION_ENDED_TEXT = 'Oturumun sonlandırıldı. Devam etmek için yeniden giriş yap.';

const REASON_TEXTS = new Map<string, string>([
  ['sessions_revoked', 'Tüm oturumların kapatıldı. Devam etmek için yeniden giriş yap.'],
  ['session_revoked', 'Bu cihazdaki oturumun kapatıldı. Devam etmek için yeniden giriş yap.'],
  ['account_deleted', 'Hesabın silindiği için oturumun kapatıldı.'],
  ['account_suspended', 'Hesabın askıya alındığı için oturumun kapatıldı.'],
  ['account_banned', 'Hesabın yasaklandığı için oturumun kapatıldı.'],
  ['password_reset', 'Şifren sıfırlandığı için oturumun kapatıldı. Yeni şifrenle giriş yap.'],
  ['password_changed', 'Şifren değiştirildiği için oturumun kapatıldı. Yeni şifrenle giriş yap.'],
  ['admin', SESSION_TERMINATED_TEXT],
]);

/**
 * The sentence for a termination reason: a known code has its own, any other code the general one,
 * and a reason the service already wrote as a sentence (it has blanks between words) is shown.
 */
export function terminationText(reason: unknown): string {
  if (typeof reason !== 'string') return SESSION_TERMINATED_TEXT;
  const text = reason.trim();
  if (text === '') return SESSION_TERMINATED_TEXT;
  if (/\s/.test(text)) return text;
  return REASON_TEXTS.get(text.toLowerCase()) ?? SESSION_ENDED_TEXT;
}
