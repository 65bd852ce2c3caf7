export { CHROMIUM_ARGS, CHROMIUM_PATH, launchBrowser } from './browser';
export { bundleModule, ensureDist } from './build';
export type { FakeHostOptions, HostCall, HostRejection } from './fakeHost';
export { startJourney, type Journey, type JourneyOptions } from './journey';
export { journeyPerFile, type FileJourney } from './journeyPerFile';
export { openApp, type AppPage, type OpenAppOptions } from './page';
export { headerOf, waitForRequest } from './requests';
export { serveStatic, type StaticServer } from './staticServer';
export { until } from './until';
