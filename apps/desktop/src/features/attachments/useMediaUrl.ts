import { useEffect, useState } from 'preact/hooks';
import { answeredByService, isApiError } from '../../api/apiError';
import { useAttachmentActions } from './attachmentsContext';

/** Protected media (the service's "/api/v1/media/" addresses) goes through the token-carrying fetch. */
export const PROTECTED_MEDIA_PREFIX = '/api/v1/media/';

/**
 * A picture, video, voice note or avatar that could not be fetched because the network or the
 * service was away is fetched again after this wait, doubling up to the longest, for as long as it is
 * on screen: otherwise what an outage of a few seconds met stays a file chip, a failed player or an
 * initial for good.
 */
export const MEDIA_RETRY_FIRST_MS = 2_000;
export const MEDIA_RETRY_MAX_MS = 30_000;

/**
 * The service refused the media itself (gone, not allowed): asking again gives the same answer. An
 * access token refused (401) is no such answer: media is fetched without renewing the session, and a
 * picture that arrives after the app sat idle meets the expired token until the page's next request
 * renews it, which the message's own arrival sets off.
 */
const refusedByService = (error: unknown) => isApiError(error) && error.status !== 401 && answeredByService(error.status);

/**
 * Fetches the address, and again after each failure that is not the service's refusal of the media,
 * ever less often, until it is loaded; the answer stops it (the item left the screen).
 */
function fetchUntilLoaded(
  fetchBlob: (address: string) => Promise<string>,
  address: string,
  seen: { ready(url: string): void; failed(): void },
): () => void {
  let current = true;
  let retry: ReturnType<typeof setTimeout> | undefined;
  const fetchOnce = (nextWait: number) =>
    fetchBlob(address).then(
      (url) => current && seen.ready(url),
      (error: unknown) => {
        if (!current) return;
        // It says it failed meanwhile; a refusal of the media itself is not asked again.
        seen.failed();
        if (!refusedByService(error)) retry = setTimeout(() => fetchOnce(Math.min(nextWait * 2, MEDIA_RETRY_MAX_MS)), nextWait);
      },
    );
  void fetchOnce(MEDIA_RETRY_FIRST_MS);
  return () => {
    current = false;
    clearTimeout(retry);
  };
}

/**
 * The displayable address of an avatar picture: a protected one once its blob is ready (the
 * previous picture stays until then), any other address as it is, null for none. An answer for an
 * address that has since changed is ignored; a failed fetch gives null until a later try loads it.
 */
export function useAvatarUrl(address: string | null | undefined): string | null {
  const { fetchBlob } = useAttachmentActions();
  const [loaded, setLoaded] = useState<{ address: string; url: string | null } | null>(null);
  const protectedAddress = address && address.startsWith(PROTECTED_MEDIA_PREFIX) ? address : null;

  useEffect(() => {
    if (!protectedAddress) return undefined;
    return fetchUntilLoaded(fetchBlob, protectedAddress, {
      ready: (url) => setLoaded({ address: protectedAddress, url }),
      failed: () => setLoaded({ address: protectedAddress, url: null }),
    });
  }, [protectedAddress, fetchBlob]);

  if (!address) return null;
  if (!protectedAddress) return address;
  if (loaded?.address === protectedAddress) return loaded.url;
  // Still loading: the picture shown before stays (a failed one leaves the initial).
  return loaded?.url ?? null;
}

export type MediaLoad = { state: 'idle' } | { state: 'loading' } | { state: 'ready'; url: string } | { state: 'failed' };

/**
 * Loads a protected media address through the shared cache once `enabled`; an answer that comes
 * after the address changed or the item left the screen is ignored.
 */
export function useMediaLoad(address: string, enabled: boolean): MediaLoad {
  const { fetchBlob } = useAttachmentActions();
  const [load, setLoad] = useState<{ address: string; result: MediaLoad } | null>(null);
  useEffect(() => {
    if (!enabled) return undefined;
    setLoad({ address, result: { state: 'loading' } });
    return fetchUntilLoaded(fetchBlob, address, {
      ready: (url) => setLoad({ address, result: { state: 'ready', url } }),
      failed: () => setLoad({ address, result: { state: 'failed' } }),
    });
  }, [address, enabled, fetchBlob]);
  if (!enabled) return { state: 'idle' };
  return load?.address === address ? load.result : { state: 'loading' };
}
