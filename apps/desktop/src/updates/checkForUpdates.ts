// Which chat service to talk to, and whether a newer desktop release is published: probes the
// local service, the configured one and the static manifest's, switches the REST base to the
// first healthy one, reads both manifests and asks the host to stage a newer installer.

import type { StagedUpdateMeta } from '../native/NativeBridge';
import { compareVersions } from './compareVersions';
import { fetchJsonWithTimeout, normaliseBase, probeHealth } from './fetchJson';
import { offeredServiceBase, readManifest, resolveDownloadUrl, staticManifestAddress, type UpdateManifest } from './manifest';

export type StagedUpdate = StagedUpdateMeta;

export interface UpdateCheckResult {
  connected: boolean;
  stagedUpdate: StagedUpdate | null;
  remoteNewerVersion: string | null;
}

/** What the check needs from the service client and the host; the app wires the real ones. */
export interface UpdateEnvironment {
  localBase: string;
  siteBase: string;
  getApiBase(): string;
  setApiBase(base: string): void;
  configuredManifestUrl(): string | null;
  getAppMetadata(): Promise<{ version?: unknown } | null>;
  getPendingUpdate(): Promise<StagedUpdate | null>;
  stageBackgroundUpdate(request: { version: string; downloadUrl: string; announcement: string }): Promise<unknown>;
  now(): number;
}

export const BROWSER_RUNNING_VERSION = '0.1.0';
export const DEFAULT_UPDATE_ANNOUNCEMENT = 'Yeni Tomiza güncellemesi hazır!';

const LOCAL_PROBE_MS = 900;
const CONFIGURED_PROBE_MS = 1_200;
const STATIC_MANIFEST_MS = 1_500;
const MANIFEST_SERVICE_PROBE_MS = 1_500;
const SERVICE_MANIFEST_MS = 1_200;

interface Release {
  manifest: UpdateManifest;
  baseAddress: string | null;
}

function isNewer(version: unknown, running: string): version is string {
  return typeof version === 'string' && compareVersions(version, running) > 0;
}

function newerPending(pending: StagedUpdate | null, running: string): StagedUpdate | null {
  return pending && isNewer(pending.version, running) ? pending : null;
}

/** Picks the service and answers whether the REST base now points at a healthy one. */
async function chooseService(
  env: UpdateEnvironment,
  localHealthy: boolean,
  configuredHealthy: boolean,
  offered: string | null,
): Promise<boolean> {
  // A healthy local service always wins, also over a configured remote one.
  if (localHealthy) {
    env.setApiBase(env.localBase);
    return true;
  }
  if (configuredHealthy) return true;
  if (offered && (await probeHealth(offered, MANIFEST_SERVICE_PROBE_MS))) {
    env.setApiBase(offered);
    return true;
  }
  return false;
}

/** The version of the program that runs: the host's, or the browser build's when there is no host. */
function runningVersion(metadata: { version?: unknown } | null): string {
  return typeof metadata?.version === 'string' ? metadata.version : BROWSER_RUNNING_VERSION;
}

/**
 * The host's staged update when it is newer than the running program, asked of the host alone: it
 * answers at once, where the full check waits for the network's probes.
 */
export async function readStagedUpdate(env: Pick<UpdateEnvironment, 'getAppMetadata' | 'getPendingUpdate'>): Promise<StagedUpdate | null> {
  const [metadata, pending] = await Promise.all([env.getAppMetadata(), env.getPendingUpdate()]);
  const running = runningVersion(metadata);
  return newerPending(pending, running);
}

/**
 * Never fails on network trouble (every probe and read falls back to false or null within its
 * time-out); a host command that rejects makes the whole check reject.
 */
export async function checkForUpdates(env: UpdateEnvironment): Promise<UpdateCheckResult> {
  const manifestAddress = staticManifestAddress(env.configuredManifestUrl(), env.siteBase);
  const currentBase = normaliseBase(env.getApiBase());
  const currentIsLocal = currentBase === normaliseBase(env.localBase);

  const [localHealthy, configuredHealthy, staticAnswer, metadata, pending] = await Promise.all([
    probeHealth(env.localBase, LOCAL_PROBE_MS),
    currentIsLocal ? Promise.resolve(false) : probeHealth(currentBase, CONFIGURED_PROBE_MS),
    manifestAddress === ''
      ? Promise.resolve(null)
      : fetchJsonWithTimeout(`${manifestAddress}?t=${env.now()}`, STATIC_MANIFEST_MS),
    env.getAppMetadata(),
    env.getPendingUpdate(),
  ]);
  const staticManifest = readManifest(staticAnswer);

  const connected = await chooseService(env, localHealthy, configuredHealthy, offeredServiceBase(staticAnswer));
  const serviceBase = normaliseBase(env.getApiBase());
  const serviceManifest = connected
    ? readManifest(
        await fetchJsonWithTimeout(
          `${serviceBase}/api/v1/meta/update-manifest?t=${env.now()}`,
          SERVICE_MANIFEST_MS,
        ),
      )
    : null;

  const running = runningVersion(metadata);
  // The static release first, then the service's. An installer is only ever fetched over HTTPS
  // (the host refuses anything else), so a release whose installer lies elsewhere is no release.
  const release =
    [
      { manifest: staticManifest, baseAddress: manifestAddress || null },
      { manifest: serviceManifest, baseAddress: serviceBase || null },
    ]
      .filter((candidate): candidate is Release => candidate.manifest !== null && isNewer(candidate.manifest.latest_version, running))
      .map((candidate) => ({ ...candidate, downloadUrl: resolveDownloadUrl(candidate.manifest.download_url, candidate.baseAddress, env.siteBase) }))
      .find((candidate) => candidate.downloadUrl.startsWith('https://')) ?? null;

  let stagedUpdate = newerPending(pending, running);
  if (release) {
    const { manifest, downloadUrl } = release;
    await env.stageBackgroundUpdate({
      version: manifest.latest_version,
      downloadUrl,
      announcement: manifest.announcement || DEFAULT_UPDATE_ANNOUNCEMENT,
    });
    // The host answers at once and downloads on its own thread; a download that finished in
    // the meantime is already on record.
    if (!stagedUpdate) stagedUpdate = newerPending(await env.getPendingUpdate(), running);
  }

  return {
    connected,
    stagedUpdate,
    remoteNewerVersion: release ? release.manifest.latest_version : null,
  };
}
