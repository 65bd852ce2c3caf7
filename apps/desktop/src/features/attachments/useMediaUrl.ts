import { useEffect, useState } from 'preact/hooks';
import { useAttachmentActions } from './attachmentsContext';

/** Protected media (the service's "/api/v1/media/" addresses) goes through the token-carrying fetch. */
export const PROTECTED_MEDIA_PREFIX = '/api/v1/media/';

/**
 * The displayable address of an avatar picture: a protected one once its blob is ready (the
 * previous picture stays until then), any other address as it is, null for none. An answer for an
 * address that has since changed is ignored; a failed fetch gives null.
 */
export function useAvatarUrl(address: string | null | undefined): string | null {
  const { fetchBlob } = useAttachmentActions();
  const [loaded, setLoaded] = useState<{ address: string; url: string | null } | null>(null);
  const protectedAddress = address && address.startsWith(PROTECTED_MEDIA_PREFIX) ? address : null;

  useEffect(() => {
    if (!protectedAddress) return undefined;
    let current = true;
    fetchBlob(protectedAddress).then(
      (url) => current && setLoaded({ address: protectedAddress, url }),
      () => current && setLoaded({ address: protectedAddress, url: null }),
    );
    return () => {
      current = false;
    };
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
    let current = true;
    setLoad({ address, result: { state: 'loading' } });
    fetchBlob(address).then(
      (url) => current && setLoad({ address, result: { state: 'ready', url } }),
      () => current && setLoad({ address, result: { state: 'failed' } }),
    );
    return () => {
      current = false;
    };
  }, [address, enabled, fetchBlob]);
  if (!enabled) return { state: 'idle' };
  return load?.address === address ? load.result : { state: 'loading' };
}
