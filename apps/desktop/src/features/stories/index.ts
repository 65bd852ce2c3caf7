// What other areas may import from this one (lint allows no deeper import).
export { StoriesBar } from './StoriesBar';
export { setStories } from './storiesState';
