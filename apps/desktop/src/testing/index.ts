// Helpers shared by the interface's tests; never imported by the application.
export { MemoryStorage } from './memoryStorage';
export { makeStore, me, message, messages, reaction } from './store';
export { renderUi, settle, type Rendered } from './render';
export { fakeEndpoints, type FakeEndpoints } from './fakeEndpoints';
export { fakeDispatchContext, type DispatchRecord } from './dispatchContext';
export { deferred } from './deferred';
export { ManualObserver } from './manualObserver';
export { recordToasts } from './toasts';
export { fieldsWithoutName } from './fieldNames';
export { namesHidingText, repeatedButtonNames } from './repeatedNames';
export { untiedTabs } from './tabPanels';
