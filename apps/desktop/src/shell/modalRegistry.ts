// Every dialog the modal router can show, joined from the features' own tables.

import { lfgModals } from '../features/lfg/modals';
import { marketModals } from '../features/market/modals';
import { moderationModals } from '../features/moderation/modals';
import { peopleModals } from '../features/people/modals';
import { questsModals } from '../features/quests/modals';
import { serversModals } from '../features/servers/modals';
import { settingsModals } from '../features/settings/modals';
import { sidebarsModals } from '../features/sidebars/modals';
import type { ModalMap, ModalValue, ModalComponent } from '../store';

/** Some of the dialogs by id: an area's table, or all of them joined. */
export type DialogTable = Readonly<Partial<Record<keyof ModalMap, ModalComponent>>>;

/** Joins the tables; an id claimed twice is a mistake caught at start, not a silent overwrite. */
export function assembleModals(tables: readonly DialogTable[]): DialogTable {
  const joined: Partial<Record<string, ModalComponent>> = {};
  for (const table of tables) {
    for (const [id, component] of Object.entries(table)) {
      if (id in joined) throw new Error(`two dialogs for modal "${id}"`);
      joined[id] = component;
    }
  }
  return joined;
}

const TABLES = [
  lfgModals,
  marketModals,
  moderationModals,
  peopleModals,
  questsModals,
  serversModals,
  settingsModals,
  sidebarsModals,
] as const;

type IdsOf<T> = T extends unknown ? keyof T : never;

/** The ids of `ModalMap` that no table serves; `never` while every declared dialog is there. */
export type UnservedModalIds = Exclude<keyof ModalMap, IdsOf<(typeof TABLES)[number]>>;

export const MODALS: DialogTable = assembleModals(TABLES);

/** The key a modal value is shown under: the id itself, or the `type` of a modal object. */
export function modalKey(modal: ModalValue): string | null {
  if (modal === null) return null;
  if (typeof modal === 'string') return modal;
  return typeof modal === 'object' && typeof modal.type === 'string' ? modal.type : null;
}

/** The dialog for a modal value; an id nobody registered shows nothing. */
export function dialogFor(modal: ModalValue, table: DialogTable = MODALS): ModalComponent | null {
  const key = modalKey(modal);
  return key !== null && Object.hasOwn(table, key) ? (table[key as keyof ModalMap] ?? null) : null;
}
