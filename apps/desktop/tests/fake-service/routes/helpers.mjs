// @ts-check
import { ServiceError, badRequest, forbidden, notFound } from '../errors.mjs';
import { membersOf } from '../state.mjs';

/**
 * @param {unknown} body
 * @param {string} key
 * @param {string} message shown when the field is missing or blank
 * @returns {string} the trimmed text
 */
export function requireText(body, key, message) {
  const value = /** @type {any} */ (body)?.[key];
  if (typeof value !== 'string' || value.trim() === '') throw badRequest(message);
  return value.trim();
}

/** @param {unknown} body @param {string} key @returns {string} */
export function optionalText(body, key) {
  const value = /** @type {any} */ (body)?.[key];
  return typeof value === 'string' ? value : '';
}

/** @param {unknown} value */
export const isEmail = (value) => typeof value === 'string' && /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(value.trim());

/** Letters, a digit and at least 8 characters: what the service asks of a new password. @param {unknown} password */
export function checkNewPassword(password) {
  if (typeof password !== 'string' || password.length < 8 || !/\d/.test(password) || !/\p{L}/u.test(password)) {
    throw new ServiceError(400, 'weak_password', 'Şifre en az 8 karakter olmalı ve harf ile rakam içermeli.');
  }
  return password;
}

/** @param {any} ctx @param {string} conversationId */
export function requireConversation(ctx, conversationId) {
  const conversation = ctx.state.conversations.get(conversationId);
  if (!conversation) throw notFound('Sohbet bulunamadı.');
  if (!membersOf(ctx.state, conversation).includes(ctx.user.id)) throw forbidden('Bu sohbete erişimin yok.');
  return conversation;
}

/** @param {any} ctx @param {string} messageId */
export function requireMessage(ctx, messageId) {
  const message = ctx.state.messages.get(messageId);
  if (!message) throw notFound('Mesaj bulunamadı.');
  const conversation = requireConversation(ctx, message.conversation_id);
  return { message, conversation };
}

/** @param {any} ctx @param {string} serverId */
export function requireServer(ctx, serverId) {
  const server = ctx.state.servers.get(serverId);
  if (!server) throw notFound('Sunucu bulunamadı.');
  return server;
}

/** @param {any} ctx @param {string} serverId */
export function requireServerMember(ctx, serverId) {
  const server = requireServer(ctx, serverId);
  if (!server.member_ids.includes(ctx.user.id)) throw forbidden('Bu sunucunun üyesi değilsin.');
  return server;
}

/** @param {any} ctx @param {string} serverId */
export function requireServerOwner(ctx, serverId) {
  const server = requireServerMember(ctx, serverId);
  if (server.owner_id !== ctx.user.id && ctx.user.system_role !== 'admin') {
    throw forbidden('Bu işlem için sunucu yöneticisi olmalısın.');
  }
  return server;
}

/**
 * @param {unknown} value
 * @param {string} message
 * @param {{ min?: number, max?: number }} [range]
 */
export function requireInteger(value, message, range = {}) {
  if (typeof value !== 'number' || !Number.isInteger(value)) throw badRequest(message);
  if (range.min !== undefined && value < range.min) throw badRequest(message);
  if (range.max !== undefined && value > range.max) throw badRequest(message);
  return value;
}
