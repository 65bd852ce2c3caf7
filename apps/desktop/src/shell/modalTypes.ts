import type { ComponentType } from 'preact';
import type { ModalValue } from '../store';
import type { ShellNavigation } from './navigation';

/** What the modal router hands every dialog. */
export interface ModalProps<M extends ModalValue = ModalValue> {
  /** The store's modal value that opened the dialog: its id, or the object with the dialog's data. */
  modal: M;
  /** The shell's navigation operations; dialogs never navigate by themselves. */
  nav: ShellNavigation;
  /** Sets the store's modal to none. */
  close(): void;
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any -- each dialog narrows the modal value it is opened with
export type ModalComponent = ComponentType<ModalProps<any>>;

/** A feature's dialogs by modal id (or by the `type` of a modal object, such as "user-card"). */
export type ModalTable = Readonly<Record<string, ModalComponent>>;
