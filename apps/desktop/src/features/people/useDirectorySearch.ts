import { useEffect, useState } from 'preact/hooks';
import { latestOnly } from '../../lib/latestOnly';
import { usePeopleActions } from './peopleContext';
import type { DirectoryEntry } from './peopleRecords';

export const DIRECTORY_SEARCH_DELAY_MS = 200;

/**
 * The friends dialog's directory: 200 ms after the query last changed, the service's people for it.
 * Only the newest search may set the results or end the "searching" mark; a failure keeps the
 * previous results.
 */
export function useDirectorySearch(query: string) {
  const [results, setResults] = useState<DirectoryEntry[]>([]);
  const [searching, setSearching] = useState(false);
  const { searchDirectory } = usePeopleActions();
  const [latest] = useState(() => latestOnly<'search'>());

  useEffect(() => {
    setSearching(true);
    const ticket = latest.start('search');
    const timer = setTimeout(() => {
      searchDirectory(query.trim())
        .then((answer) => {
          if (ticket.isCurrent()) setResults(answer);
        })
        .catch(() => undefined)
        .finally(() => {
          if (ticket.isCurrent()) setSearching(false);
        });
    }, DIRECTORY_SEARCH_DELAY_MS);
    return () => {
      clearTimeout(timer);
      latest.cancel('search');
    };
  }, [query, latest, searchDirectory]);

  return { results, searching };
}
