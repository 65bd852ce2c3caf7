// The real world of the update check: the service client's base address and the desktop host.

import { LOCAL_API_BASE, STATIC_SITE_BASE, getApiBase, setApiBase } from '../api/client';
import { PAGES_MANIFEST_URL_KEY } from '../api/shareLink';
import { getAppMetadata, getPendingUpdate, stageBackgroundUpdate } from '../native/NativeBridge';
import { checkForUpdates, readStagedUpdate, type StagedUpdate, type UpdateCheckResult, type UpdateEnvironment } from './checkForUpdates';

function configuredManifestUrl(): string | null {
  try {
    return globalThis.localStorage.getItem(PAGES_MANIFEST_URL_KEY);
  } catch {
    return null;
  }
}

export const pageUpdateEnvironment: UpdateEnvironment = {
  localBase: LOCAL_API_BASE,
  siteBase: STATIC_SITE_BASE,
  getApiBase,
  setApiBase,
  configuredManifestUrl,
  getAppMetadata,
  getPendingUpdate,
  stageBackgroundUpdate: ({ version, downloadUrl, announcement }) => stageBackgroundUpdate(version, downloadUrl, announcement),
  now: () => Date.now(),
};

/** One check against the page's service client and host. */
export const checkForUpdatesNow = (): Promise<UpdateCheckResult> => checkForUpdates(pageUpdateEnvironment);

/** The staged update the host holds, newer than this program; no network is asked. */
export const readStagedUpdateNow = (): Promise<StagedUpdate | null> => readStagedUpdate(pageUpdateEnvironment);
