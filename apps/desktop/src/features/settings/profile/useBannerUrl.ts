import { useEffect, useState } from 'preact/hooks';
import { useSettingsActions } from '../settingsContext';

const SERVICE_MEDIA_PREFIX = '/api/v1/media/';

/**
 * The banner as an address the page can show: service media is fetched with the session into a
 * blob address (none until it is ready, or when it fails); any other address is used as it is.
 * An answer for a banner that has since changed is dropped.
 */
export function useBannerUrl(bannerUrl: string | null | undefined): string | null {
  const { fetchMediaBlobUrl } = useSettingsActions();
  const [shown, setShown] = useState<string | null>(null);
  useEffect(() => {
    if (!bannerUrl) {
      setShown(null);
      return undefined;
    }
    if (!bannerUrl.startsWith(SERVICE_MEDIA_PREFIX)) {
      setShown(bannerUrl);
      return undefined;
    }
    let current = true;
    setShown(null);
    fetchMediaBlobUrl(bannerUrl).then(
      (url) => {
        if (current) setShown(url);
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [bannerUrl, fetchMediaBlobUrl]);
  return shown;
}
