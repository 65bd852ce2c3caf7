// @ts-check
import { addUser } from './seed.mjs';
import { nowIso } from './state.mjs';

/** @typedef {import('./state.mjs').State} State */

/**
 * People for the user card and the friends dialog: "oyuncu" carries the very name the card shows
 * while it knows no user name, so a request that went to that stand-in would reach a real account;
 * "yeni" registered moments ago, so the service marks it as a new account.
 * @param {State} state
 */
export function seedPeople(state) {
  addUser(state, { username: 'oyuncu', display_name: 'Oyuncu Hesabı', email: 'oyuncu@tomiza.test' });
  const newcomer = addUser(state, { username: 'yeni', display_name: 'Yeni Gelen', email: 'yeni@tomiza.test', presence: 'online' });
  newcomer.created_at = nowIso();
}
