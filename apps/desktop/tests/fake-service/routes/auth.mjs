// @ts-check
import { randomInt } from 'node:crypto';
import encodeQR from 'qr';
import { ServiceError, badRequest, forbidden, notFound } from '../errors.mjs';
import { checkPassword, hashPassword } from '../passwords.mjs';
import { addUser } from '../seed.mjs';
import { findUserByIdentifier, findUserByUsername, nextId, nowIso, userRecord } from '../state.mjs';
import { checkTotp, newTotpSecret } from '../totp.mjs';
import { checkNewPassword, isEmail, optionalText, requireText } from './helpers.mjs';

const USERNAME_RULE = /^[a-z0-9_.]{3,20}$/i;

/** @param {import('../state.mjs').State} state @param {string} to @param {string} kind */
export function sendCode(state, to, kind) {
  const code = String(randomInt(0, 1_000_000)).padStart(6, '0');
  state.outbox.push({ to, kind, code, at: nowIso() });
  return code;
}

/** @param {any} ctx @param {import('../state.mjs').User} user */
function signedIn(ctx, user) {
  const { access_token, refresh_token } = ctx.tokens.openSession(user.id, ctx.body ?? {});
  return { access_token, refresh_token, user: userRecord(user) };
}

/** @param {any} ctx */
function checkCredentials(ctx) {
  const user = findUserByIdentifier(ctx.state, optionalText(ctx.body, 'identifier'));
  if (!user || !checkPassword(optionalText(ctx.body, 'password'), user.password_hash)) {
    throw new ServiceError(401, 'invalid_credentials', 'Kullanıcı adı/e-posta veya şifre hatalı.');
  }
  return user;
}

/** @param {import('../router.mjs').Router} r */
export function registerAuthRoutes(r) {
  r.get('/api/v1/auth/check-username', (ctx) => {
    const username = (ctx.query.get('username') ?? '').trim();
    if (!USERNAME_RULE.test(username)) {
      return { available: false, reason: 'Kullanıcı adı 3-20 karakter olmalı; harf, rakam, "_" ve "." içerebilir.' };
    }
    if (findUserByUsername(ctx.state, username)) return { available: false, reason: 'Bu kullanıcı adı alınmış.' };
    return { available: true, reason: '' };
  }, { public: true });

  r.post('/api/v1/auth/register', (ctx) => {
    const fullName = requireText(ctx.body, 'full_name', 'Ad soyad gerekli.');
    const username = requireText(ctx.body, 'username', 'Kullanıcı adı gerekli.');
    const email = requireText(ctx.body, 'email', 'E-posta adresi gerekli.');
    if (!USERNAME_RULE.test(username)) throw badRequest('Kullanıcı adı 3-20 karakter olmalı; harf, rakam, "_" ve "." içerebilir.');
    if (!isEmail(email)) throw badRequest('Geçerli bir e-posta adresi gir.');
    const password = checkNewPassword(ctx.body.password);
    if (ctx.body.kvkk_privacy_notice_accepted !== true || ctx.body.terms_accepted !== true) {
      throw new ServiceError(400, 'consent_required', 'KVKK Aydınlatma Metni ve Kullanım Şartları onaylanmalıdır.');
    }
    if (findUserByUsername(ctx.state, username)) throw new ServiceError(409, 'username_taken', 'Bu kullanıcı adı alınmış.');
    if (findUserByIdentifier(ctx.state, email)) throw new ServiceError(409, 'email_taken', 'Bu e-posta adresiyle bir hesap zaten var.');
    const phone = optionalText(ctx.body, 'phone').trim();
    addUser(ctx.state, { username, display_name: fullName, email, password, phone, email_verified: false, wallet_kurus: 500 });
    ctx.state.verifyCodes.set(email.toLowerCase(), sendCode(ctx.state, email, 'verify-email'));
    return { email, message: `${email} adresine 6 haneli doğrulama kodu gönderdik.` };
  }, { public: true });

  r.post('/api/v1/auth/verify-email', (ctx) => {
    const email = requireText(ctx.body, 'email', 'E-posta adresi gerekli.');
    const code = requireText(ctx.body, 'code', 'Doğrulama kodu gerekli.');
    const user = findUserByIdentifier(ctx.state, email);
    const expected = ctx.state.verifyCodes.get(email.toLowerCase());
    if (!user || !expected || expected !== code) {
      throw new ServiceError(400, 'invalid_code', 'Doğrulama kodu geçersiz veya süresi dolmuş.');
    }
    ctx.state.verifyCodes.delete(email.toLowerCase());
    user.email_verified = true;
    return signedIn(ctx, user);
  }, { public: true });

  r.post('/api/v1/auth/resend-verification', (ctx) => {
    const email = requireText(ctx.body, 'email', 'E-posta adresi gerekli.');
    const user = findUserByIdentifier(ctx.state, email);
    // The same answer whether or not the address has an account, so nobody can probe for accounts.
    if (user && !user.email_verified) ctx.state.verifyCodes.set(email.toLowerCase(), sendCode(ctx.state, user.email, 'verify-email'));
    return { message: 'Yeni doğrulama kodu e-posta adresine gönderildi.' };
  }, { public: true });

  r.post('/api/v1/auth/login', (ctx) => {
    const user = checkCredentials(ctx);
    if (user.account_status === 'banned') throw new ServiceError(403, 'account_banned', `ACCOUNT_BANNED: ${user.ban_reason}`);
    if (user.account_status === 'suspended') throw new ServiceError(403, 'account_suspended', 'Hesabın geçici olarak askıya alındı.');
    if (!user.email_verified) throw new ServiceError(403, 'email_not_verified', 'E-posta adresin henüz doğrulanmadı.');
    if (user.twofa.enabled) {
      const code = optionalText(ctx.body, 'totp_code').trim();
      if (code === '') {
        if (user.twofa.method === 'sms') {
          ctx.state.smsCodes.set(user.id, sendCode(ctx.state, user.twofa.sms_phone, 'sms-2fa'));
          throw new ServiceError(401, '2fa_required', '2FA_REQUIRED: Telefonuna SMS ile gelen 6 haneli kodu gir.');
        }
        throw new ServiceError(401, '2fa_required', '2FA_REQUIRED: Doğrulama uygulamandaki 6 haneli kodu gir.');
      }
      const valid = user.twofa.method === 'sms' ? ctx.state.smsCodes.get(user.id) === code : checkTotp(user.twofa.secret, code);
      if (!valid) throw new ServiceError(401, 'invalid_2fa_code', 'İki adımlı doğrulama kodu hatalı.');
      ctx.state.smsCodes.delete(user.id);
    }
    return signedIn(ctx, user);
  }, { public: true });

  r.post('/api/v1/auth/forgot-password', (ctx) => {
    const email = requireText(ctx.body, 'email', 'E-posta adresi gerekli.');
    const user = findUserByIdentifier(ctx.state, email);
    if (user) ctx.state.resetCodes.set(user.email.toLowerCase(), sendCode(ctx.state, user.email, 'reset-password'));
    return { message: 'Kayıtlı bir hesap varsa şifre sıfırlama kodu e-postana gönderildi.' };
  }, { public: true });

  r.post('/api/v1/auth/reset-password', (ctx) => {
    const email = requireText(ctx.body, 'email', 'E-posta adresi gerekli.');
    const code = requireText(ctx.body, 'code', 'Sıfırlama kodu gerekli.');
    const user = findUserByIdentifier(ctx.state, email);
    if (!user || ctx.state.resetCodes.get(user.email.toLowerCase()) !== code) {
      throw new ServiceError(400, 'invalid_code', 'Kod geçersiz veya süresi dolmuş.');
    }
    user.password_hash = hashPassword(checkNewPassword(ctx.body.new_password));
    ctx.state.resetCodes.delete(user.email.toLowerCase());
    // A new password signs every device out.
    for (const session of ctx.tokens.liveSessions(user.id)) {
      ctx.tokens.revokeSession(session.id);
      ctx.gateway.endSession(session.id, 'password_reset');
    }
    return { message: 'Şifren güncellendi. Yeni şifrenle giriş yapabilirsin.' };
  }, { public: true });

  r.post('/api/v1/auth/refresh', (ctx) => {
    const result = ctx.tokens.rotate(optionalText(ctx.body, 'refresh_token'));
    if (!result.ok) throw new ServiceError(401, 'invalid_refresh_token', 'Oturum yenilenemedi. Lütfen tekrar giriş yap.');
    return { access_token: result.access_token, refresh_token: result.refresh_token };
  }, { public: true });

  r.post('/api/v1/auth/logout', (ctx) => {
    ctx.tokens.revokeSession(ctx.sessionId);
    ctx.gateway.drop({ sessionId: ctx.sessionId, mode: 'close', code: 1000 });
  });

  r.post('/api/v1/auth/ban-appeal', (ctx) => {
    const user = checkCredentials(ctx);
    if (user.account_status !== 'banned') throw badRequest('Hesabın yasaklı değil.');
    const text = optionalText(ctx.body, 'appeal_message').trim();
    if (text.length < 10) throw badRequest('İtiraz metni en az 10 karakter olmalı.');
    const pending = [...ctx.state.appeals.values()].some((a) => a.user_id === user.id && a.status === 'pending');
    if (pending) throw new ServiceError(409, 'appeal_pending', 'Değerlendirmede olan bir itirazın zaten var.');
    const id = nextId(ctx.state, 'apl');
    ctx.state.appeals.set(id, {
      id,
      appeal_kind: 'user',
      user_id: user.id,
      server_id: null,
      applicant_username: user.username,
      applicant_email: user.email,
      status: 'pending',
      ban_reason: user.ban_reason,
      offending_messages: [],
      appeal_message: text,
      created_at: nowIso(),
    });
    return { message: 'Ban açma talebin yönetici ekibine iletildi. Sonuç e-posta ile bildirilecek.' };
  }, { public: true });

  r.get('/api/v1/auth/2fa/status', (ctx) => ({
    enabled: ctx.user.twofa.enabled,
    method: ctx.user.twofa.method,
    sms_phone: ctx.user.twofa.sms_phone || null,
  }));

  r.post('/api/v1/auth/2fa/setup', (ctx) => {
    const secret = newTotpSecret();
    ctx.user.twofa.pending_secret = secret;
    const label = encodeURIComponent(`Tomiza:${ctx.user.username}`);
    const otpauth = `otpauth://totp/${label}?secret=${secret}&issuer=Tomiza`;
    // A real code an authenticator app can scan, with the four-module quiet zone scanners expect.
    return { qr_svg: encodeQR(otpauth, 'svg', { border: 4 }), secret_base32: secret };
  });

  r.post('/api/v1/auth/2fa/enable', (ctx) => {
    const code = requireText(ctx.body, 'code', 'Doğrulama kodu gerekli.');
    const secret = ctx.user.twofa.pending_secret;
    if (!secret || !checkTotp(secret, code)) throw new ServiceError(400, 'invalid_code', 'Doğrulama kodu hatalı.');
    Object.assign(ctx.user.twofa, { enabled: true, method: 'totp', secret, pending_secret: '' });
  });

  r.post('/api/v1/auth/2fa/sms/send', (ctx) => {
    const phone = requireText(ctx.body, 'phone', 'Telefon numarası gerekli.');
    if (!/^\+?\d{10,15}$/.test(phone.replace(/\s/g, ''))) throw badRequest('Geçerli bir telefon numarası gir.');
    ctx.user.twofa.pending_phone = phone;
    ctx.state.smsCodes.set(ctx.user.id, sendCode(ctx.state, phone, 'sms-setup'));
    return { message: 'Doğrulama kodu SMS ile gönderildi.' };
  });

  r.post('/api/v1/auth/2fa/sms/enable', (ctx) => {
    const code = requireText(ctx.body, 'code', 'Doğrulama kodu gerekli.');
    const phone = ctx.user.twofa.pending_phone;
    if (!phone || ctx.state.smsCodes.get(ctx.user.id) !== code) throw new ServiceError(400, 'invalid_code', 'Doğrulama kodu hatalı.');
    ctx.state.smsCodes.delete(ctx.user.id);
    Object.assign(ctx.user.twofa, { enabled: true, method: 'sms', sms_phone: phone, pending_phone: undefined });
  });

  r.post('/api/v1/auth/2fa/disable', (ctx) => {
    Object.assign(ctx.user.twofa, { enabled: false, method: 'none', secret: '', sms_phone: '' });
  });

  r.get('/api/v1/auth/sessions', (ctx) =>
    ctx.tokens.liveSessions(ctx.user.id).map((/** @type {any} */ s) => ({
      id: s.id,
      device_name: s.device_name,
      current: s.id === ctx.sessionId,
      created_at: s.created_at,
    })),
  );

  r.delete('/api/v1/auth/sessions/:sessionId', (ctx) => {
    const session = ctx.state.sessions.get(ctx.params.sessionId);
    if (!session || session.revoked) throw notFound('Oturum bulunamadı.');
    if (session.user_id !== ctx.user.id) throw forbidden();
    ctx.tokens.revokeSession(session.id);
    ctx.gateway.endSession(session.id, 'session_revoked');
  });
}
