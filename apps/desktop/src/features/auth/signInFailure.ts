// How the sign-in form reads a failed sign-in: the service marks the special cases in the
// message or the code of its error.

import { isApiError } from '../../api/apiError';

export type SignInFailure =
  | { kind: 'two-factor'; prompt: string }
  | { kind: 'banned'; reason: string }
  | { kind: 'unverified' }
  /** The service judged what was typed and refused it. */
  | { kind: 'refused'; text: string }
  /** Nothing typed was judged: the network, a failing or busy service. */
  | { kind: 'message'; text: string };

export const SIGN_IN_UNREACHABLE =
  'Tomiza ağına şu an ulaşılamıyor. Lütfen birkaç saniye bekleyip tekrar deneyin.';

const TWO_FACTOR_MARK = '2FA_REQUIRED';
const TWO_FACTOR_PREFIX = '2FA_REQUIRED: ';
const BANNED_PREFIX = 'ACCOUNT_BANNED:';
/** Answers that refuse the sign-in's own fields: a request it could not take, credentials it did not accept. */
const REFUSAL_STATUSES = new Set([400, 401]);

export function classifySignInFailure(error: unknown): SignInFailure {
  if (!isApiError(error)) return { kind: 'message', text: SIGN_IN_UNREACHABLE };
  const { message } = error;
  if (message.startsWith(TWO_FACTOR_MARK)) {
    return { kind: 'two-factor', prompt: message.replace(TWO_FACTOR_PREFIX, '') };
  }
  if (message.startsWith(BANNED_PREFIX)) {
    return { kind: 'banned', reason: message.replace(BANNED_PREFIX, '').trim() };
  }
  if (error.code === 'email_not_verified') return { kind: 'unverified' };
  return REFUSAL_STATUSES.has(error.status) ? { kind: 'refused', text: message } : { kind: 'message', text: message };
}

/** The e-mail to verify after an "email_not_verified" answer: the sign-in name when it is one. */
export function verificationEmailFromIdentifier(identifier: string): string {
  return identifier.includes('@') ? identifier.trim() : '';
}

