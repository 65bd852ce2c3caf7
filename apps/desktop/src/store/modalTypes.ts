import type { ComponentType } from 'preact';
import type { ShellNavigation } from './navigation';
import type { ModalMap, ModalOf } from './uiSlice';

/** What the modal router hands the dialog of id `K`. */
export interface ModalProps<K extends keyof ModalMap = keyof ModalMap> {
  /** The store's modal value that opened the dialog: its id, or the object with the dialog's data. */
  modal: ModalOf<K>;
  /** The shell's navigation operations; dialogs never navigate by themselves. */
  nav: ShellNavigation;
  /** Sets the store's modal to none. */
  close(): void;
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any -- the router hands each dialog the value of its own id
export type ModalComponent = ComponentType<ModalProps<any>>;

/**
 * An area's dialogs: one for each id it declares in `ModalMap`, each typed for the value of its id
 * (the `type` of a modal object, such as "user-card", is its id).
 */
export type ModalTable<K extends keyof ModalMap = keyof ModalMap> = { readonly [P in K]: ComponentType<ModalProps<P>> };
